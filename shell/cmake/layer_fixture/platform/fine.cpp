// The platform layer may include GTK.
#include <gtk/gtk.h>
