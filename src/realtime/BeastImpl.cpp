// Beast and Asio's TLS streams are built in separate-compilation mode: their implementation is
// compiled here, once.
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
