# Third-party libraries, all from Debian's packages (scripts/setup-deps installs them).
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED COMPONENTS json url)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# Pinning hooks into libcurl's TLS context, which only libcurl's OpenSSL flavour offers
# (libcurl4-openssl-dev): refuse any other at configuration instead of pinning nothing.
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_LIBRARIES CURL::libcurl)
check_cxx_source_runs([[
#include <curl/curl.h>
#include <cstring>
int main() {
  const auto* info = curl_version_info(CURLVERSION_NOW);
  return info->ssl_version != nullptr && std::strncmp(info->ssl_version, "OpenSSL/", 8) == 0 ? 0 : 1;
}]] HALVORAN_CURL_USES_OPENSSL)
unset(CMAKE_REQUIRED_LIBRARIES)
if(NOT HALVORAN_CURL_USES_OPENSSL)
  message(FATAL_ERROR "libcurl must be built with OpenSSL (Debian: libcurl4-openssl-dev)")
endif()
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(simdjson REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
# Opens the PDF documents the viewer shows (libqpdf-dev).
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
# Resamples and composites large pictures on SIMD paths (libpixman-1-dev); only the platform
# layer's graphics use it.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)

# Asio and Beast are compiled once, in src/platform/AsioImpl.cpp.
set(HALVORAN_PRIVATE_DEFINITIONS BOOST_ASIO_SEPARATE_COMPILATION BOOST_BEAST_SEPARATE_COMPILATION
    BOOST_ASIO_NO_DEPRECATED)
set(HALVORAN_PRIVATE_LIBS
    Boost::headers Boost::json Boost::url CURL::libcurl OpenSSL::SSL OpenSSL::Crypto
    ICU::i18n ICU::uc ICU::data simdjson::simdjson PNG::PNG JPEG::JPEG LibXml2::LibXml2
    Freetype::Freetype PkgConfig::CMARK PkgConfig::QPDF Threads::Threads)
