#pragma once
#include "ui/Popup.h"
#include <SDL.h>
#include "platform/Clock.h"
#include "Fine.h"
#include <vector>
