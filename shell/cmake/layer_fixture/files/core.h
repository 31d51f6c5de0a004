// A core header that reaches for GLib.
#pragma once
#include <glib.h>
