#pragma once
#include <SDL.h>

#include "core/Bad.h"
