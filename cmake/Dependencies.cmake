# Third-party libraries, all from Debian's packages (scripts/setup-deps installs them).
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED COMPONENTS json url)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(simdjson REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)

# Asio and Beast are compiled once, in src/platform/AsioImpl.cpp.
set(HALVORAN_PRIVATE_DEFINITIONS BOOST_ASIO_SEPARATE_COMPILATION BOOST_BEAST_SEPARATE_COMPILATION
    BOOST_ASIO_NO_DEPRECATED)
set(HALVORAN_PRIVATE_LIBS
    Boost::headers Boost::json Boost::url CURL::libcurl OpenSSL::SSL OpenSSL::Crypto
    ICU::i18n ICU::uc ICU::data simdjson::simdjson PNG::PNG JPEG::JPEG LibXml2::LibXml2
    Freetype::Freetype PkgConfig::CMARK Threads::Threads)
