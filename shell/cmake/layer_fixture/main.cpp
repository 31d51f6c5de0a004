// The composition root may include the platform layer.
#include "platform/backend.h"
