// Asio is built in separate-compilation mode: its implementation is compiled here, once.
#include <boost/asio/impl/src.hpp>
