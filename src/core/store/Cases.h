#pragma once

namespace halvoran::core {

// Visiting an action's cases with `std::visit`: the overload set must take every case of the
// variant, so a case that a reducer neither handles nor lists as ignored does not compile.
//
//   std::visit(Overloaded{[&](const A::Error& c) { ... },
//                         onCases<A::LogOut, A::LoggedOut>([&] { ... }),
//                         ignoring<A::Reset, A::MakeRequest>()},
//              action.value());

// An overload set made of the given handlers (lambdas or other overload sets).
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The handler of one case that does not read the case's payload.
template <class Case, class F>
struct CaseHandler {
  F f;
  decltype(auto) operator()(const Case&) const { return f(); }
};

// One handler shared by several cases.
template <class F, class... Cases>
struct SharedCaseHandler : CaseHandler<Cases, F>... {
  using CaseHandler<Cases, F>::operator()...;
};

// `f()` for each of `Cases`, whatever its payload.
template <class... Cases, class F>
SharedCaseHandler<F, Cases...> onCases(F f) {
  return {CaseHandler<Cases, F>{f}...};
}

// The cases that a visit deliberately leaves alone: they do nothing.
template <class... Cases>
auto ignoring() {
  return onCases<Cases...>([] {});
}

}  // namespace halvoran::core
