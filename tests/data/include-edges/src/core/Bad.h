#pragma once
#include <SDL.h>

#include <vector>

#include "Fine.h"
#include "platform/Clock.h"
#include "ui/Popup.h"
