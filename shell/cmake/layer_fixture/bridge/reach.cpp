// Core code that reaches into the platform layer.
#include "platform/bridge.h"
