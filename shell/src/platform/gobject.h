// Owning pointers for GLib/GObject values and one typed helper for signal connections, so
// that no code in the platform layer releases a GObject by hand.
#pragma once

#include <memory>
#include <string>

#include <glib-object.h>

namespace penwick::platform {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object)
      g_object_unref(object);
  }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference that the caller already owns (a "transfer full" result).
template <class T> GObjectPtr<T> adopt(T *object) { return GObjectPtr<T>(object); }

// Adds a reference of its own (for "transfer none" values that must outlive the call).
template <class T> GObjectPtr<T> retain(T *object) {
  return GObjectPtr<T>(object ? static_cast<T *>(g_object_ref(object)) : nullptr);
}

struct GErrorFree {
  void operator()(GError *error) const {
    if (error)
      g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct GVariantUnref {
  void operator()(GVariant *variant) const {
    if (variant)
      g_variant_unref(variant);
  }
};
// Owns one reference; a floating GVariant is sunk first (see own_variant).
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

// Takes over a reference the caller owns ("transfer full"); a floating value is sunk, so that
// the pointer owns it either way.
inline GVariantPtr own_variant(GVariant *variant) {
  return GVariantPtr(variant ? g_variant_take_ref(variant) : nullptr);
}

struct GBytesUnref {
  void operator()(GBytes *bytes) const {
    if (bytes)
      g_bytes_unref(bytes);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// A GBytes that owns `text` (moved in, not copied).
inline GBytesPtr bytes_from(std::string text) {
  auto *owner = new std::string(std::move(text));
  return GBytesPtr(g_bytes_new_with_free_func(
      owner->data(), owner->size(), [](gpointer p) { delete static_cast<std::string *>(p); },
      owner));
}

inline std::string message_of(const GErrorPtr &error) {
  return error ? error->message : "unknown error";
}

// Connects a plain function whose signature matches the signal's.
template <class Handler>
gulong connect(gpointer instance, const char *signal, Handler *handler, gpointer data,
               GConnectFlags flags = GConnectFlags{}) {
  return g_signal_connect_data(instance, signal, reinterpret_cast<GCallback>(handler), data,
                               nullptr, flags);
}

// The same with data that the connection owns: deleted when the handler is disconnected or the
// instance goes away.
template <class Handler, class Data>
gulong connect(gpointer instance, const char *signal, Handler *handler, std::unique_ptr<Data> data,
               GConnectFlags flags = GConnectFlags{}) {
  return g_signal_connect_data(
      instance, signal, reinterpret_cast<GCallback>(handler), data.release(),
      [](gpointer owned, GClosure *) { delete static_cast<Data *>(owned); }, flags);
}

} // namespace penwick::platform
