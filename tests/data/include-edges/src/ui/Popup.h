#pragma once
#include "core/Bad.h"
#include <SDL.h>
