#include "uikit/lists/ListDiff.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>

// How the steps are found. The longest-common-subsequence table L[i][j] (old prefix of length i,
// new prefix of length j) is read through d[i][j] = i + j - 2 L[i][j], the number of insertions
// and deletions between the two prefixes. Walking back from (m, n), a cell moves to (i, j - 1)
// with an insertion when d[i][j - 1] = d[i][j] - 1, else to (i - 1, j) with a deletion when
// d[i - 1][j] = d[i][j] - 1, else to (i - 1, j - 1) over a match. Two savings keep the result
// identical to walking the whole table:
//
// - A common prefix of length p is cut off first. Its items always match (L of two lists that
//   start with equal items is one more than L of their rests), so every cell beyond it differs
//   from the rests' table by exactly p, and the walk, once at row p or column p, runs straight to
//   (p, p) and matches down to (0, 0) without a step.
// - A common suffix of length s is cut off only where the rest is all insertions or all
//   deletions, and then only when the walk provably keeps to it. Along the suffix's diagonal d
//   stays D, so the walk leaves it exactly where a neighbour holds D - 1. Take the rest to be
//   insertions: the old list (after the prefix) is the suffix, the new one is Y followed by it,
//   D = |Y|. A deletion's neighbour, d[i - 1][i + D], is at least the length difference D + 1.
//   An insertion's neighbour d[i][i + D - 1] is D - 1 exactly when old[0, i) is a subsequence of
//   new[0, i + D - 1); dropping the last pair of such a match shows it then holds for i - 1 too,
//   down to i = 1, where it says old[0] equals some item of Y. So the walk keeps to the suffix
//   exactly when old[0] equals no item of Y (old A, C and new X, A, A, C: it leaves it and
//   inserts at 0 and 2, not 0 and 1). Deletions mirror this with new[0] and the deleted items.
// - Only the diagonals j - i within a limit D' are filled. The walk only passes cells on a
//   cheapest path, whose d never exceeds D = d[m][n]; a path through a cell off the band costs
//   more than D' on its own. So with D <= D' every cell the walk passes, and every neighbour it
//   compares with, holds its exact d or a value above D' that cannot equal the d it is compared
//   with. Whether D <= D' shows in the band itself: its d[m][n] is exact exactly then, and a row
//   whose every cell already costs more than D' on the way to (m, n) ends the attempt. The limit
//   starts at the length difference and doubles until it holds; the whole table is the last resort.
//
// The table keeps the walk's choice per cell in two bits instead of its integers.

namespace halvoran::uikit::detail {
namespace {

using Index = std::ptrdiff_t;
constexpr Index kFar = std::numeric_limits<Index>::max() / 4;

enum class Move : std::uint8_t { insert = 0, deletion = 1, match = 2 };

class Band {
 public:
  Band(Index oldCount, Index newCount, Index limit)
      : m_(oldCount),
        n_(newCount),
        limit_(limit),
        lo_(std::max({-limit, newCount - oldCount - limit, -oldCount})),
        hi_(std::min({limit, newCount - oldCount + limit, newCount})),
        rowStart_(static_cast<std::size_t>(oldCount) + 2, 0) {
    for (Index i = 0; i <= m_; ++i) row(i + 1) = row(i) + (last(i) - first(i) + 1);
    moves_.assign(static_cast<std::size_t>(row(m_ + 1) + 3) / 4, 0);
  }

  // Fills the band for old items from `offset` on against new items from `offset` on and
  // answers d[m][n] as seen through the band; stops early, answering kFar, once it must exceed
  // the limit.
  Index fill(std::size_t offset, const EqualAt& equal);
  Move move(Index i, Index j) const {
    assert(j >= first(i) && j <= last(i));
    const auto cell = static_cast<std::size_t>(row(i) + j - first(i));
    return static_cast<Move>((moves_[cell / 4] >> (cell % 4 * 2)) & 3U);
  }

 private:
  Index first(Index i) const { return std::max<Index>(0, i + lo_); }
  Index last(Index i) const { return std::min(n_, i + hi_); }
  Index& row(Index i) { return rowStart_[static_cast<std::size_t>(i)]; }
  Index row(Index i) const { return rowStart_[static_cast<std::size_t>(i)]; }
  // d of row i at column j, from that row's values by diagonal; kFar off the band.
  Index at(const std::vector<Index>& values, Index i, Index j) const {
    if (i < 0 || j < first(i) || j > last(i)) return kFar;
    return values[static_cast<std::size_t>(j - i - lo_)];
  }
  void setMove(Index i, Index j, Move move) {
    const auto cell = static_cast<std::size_t>(row(i) + j - first(i));
    moves_[cell / 4] |= static_cast<std::uint8_t>(static_cast<unsigned>(move) << (cell % 4 * 2));
  }

  Index m_;
  Index n_;
  Index limit_;
  Index lo_;
  Index hi_;
  std::vector<Index> rowStart_;
  std::vector<std::uint8_t> moves_;
};

Index Band::fill(std::size_t offset, const EqualAt& equal) {
  std::vector<Index> previous(static_cast<std::size_t>(hi_ - lo_ + 1), kFar);
  std::vector<Index> current = previous;
  for (Index i = 0; i <= m_; ++i) {
    Index least = kFar;
    for (Index j = first(i); j <= last(i); ++j) {
      Index d = i + j;
      Move move = i == 0 ? Move::insert : Move::deletion;
      if (i > 0 && j > 0) {
        const Index left = at(current, i, j - 1);
        const Index up = at(previous, i - 1, j);
        const bool same = equal(offset + static_cast<std::size_t>(i - 1),
                                offset + static_cast<std::size_t>(j - 1));
        d = same ? at(previous, i - 1, j - 1) : 1 + std::min(left, up);
        move = left == d - 1 ? Move::insert : up == d - 1 ? Move::deletion : Move::match;
      }
      current[static_cast<std::size_t>(j - i - lo_)] = d;
      setMove(i, j, move);
      // Every path to (m, n) crosses this row and still needs the length difference it has left.
      least = std::min(least, d + std::abs(n_ - m_ - (j - i)));
    }
    if (least > limit_) return kFar;
    std::swap(previous, current);
  }
  return at(previous, m_, n_);
}

// The steps of a filled band, walked back from (m, n) and returned front to back.
std::vector<DiffEdit> walk(const Band& band, Index m, Index n, std::size_t offset) {
  std::vector<DiffEdit> edits;
  for (Index i = m, j = n; i > 0 || j > 0;) {
    switch (band.move(i, j)) {
      case Move::insert:
        --j;
        edits.push_back({true, offset + static_cast<std::size_t>(j)});
        break;
      case Move::deletion:
        --i;
        edits.push_back({false, offset + static_cast<std::size_t>(i)});
        break;
      case Move::match:
        --i;
        --j;
        break;
    }
  }
  std::reverse(edits.begin(), edits.end());
  return edits;
}

}  // namespace

std::vector<DiffEdit> diffEdits(std::size_t oldCount, std::size_t newCount, EqualAt equal) {
  std::size_t prefix = 0;
  while (prefix < oldCount && prefix < newCount && equal(prefix, prefix)) ++prefix;
  auto m = static_cast<Index>(oldCount - prefix);
  auto n = static_cast<Index>(newCount - prefix);
  Index suffix = 0;
  while (suffix < m && suffix < n &&
         equal(oldCount - 1 - static_cast<std::size_t>(suffix),
               newCount - 1 - static_cast<std::size_t>(suffix)))
    ++suffix;
  if (suffix > 0 && suffix == std::min(m, n)) {
    // All insertions (the old rest is the suffix) or all deletions; see above.
    const bool insertions = suffix == m;
    bool keepsToTheSuffix = true;
    for (Index k = 0; keepsToTheSuffix && k < std::abs(n - m); ++k) {
      const auto added = prefix + static_cast<std::size_t>(k);
      keepsToTheSuffix = insertions ? !equal(prefix, added) : !equal(added, prefix);
    }
    if (keepsToTheSuffix) {
      m -= suffix;
      n -= suffix;
    }
  }
  for (Index limit = std::max<Index>(std::abs(n - m), 1);; limit *= 2) {
    limit = std::min(limit, m + n);
    Band band(m, n, limit);
    if (band.fill(prefix, equal) <= limit) return walk(band, m, n, prefix);
  }
}

}  // namespace halvoran::uikit::detail
