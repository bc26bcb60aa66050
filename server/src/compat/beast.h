#pragma once
// The one way into Beast (and the precompiled header of the transport files).
#include "compat/asio.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
