// Placeholder bodies while a module is being written; none may remain when it lands.
#pragma once
#include <stdexcept>
#define LINTROVE_UNFINISHED(name) throw std::logic_error("unfinished: " name)
