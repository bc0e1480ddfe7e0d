#pragma once
// ncurses with wide characters and without its function-like macros (which
// would clash with names such as erase() and clear() of the standard library).

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
