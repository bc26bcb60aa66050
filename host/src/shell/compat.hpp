#pragma once
// The WebKitGTK and GTK versions the shell is written against. Script messages with replies and
// webkit_web_view_evaluate_javascript arrived in WebKitGTK 2.40; local storage and IndexedDB kept
// for a custom scheme registered secure need 2.50.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "Quillory needs WebKitGTK 2.40 or later (webkit2gtk-4.1)"
#endif

#if !GTK_CHECK_VERSION(3, 24, 0)
#error "Quillory needs GTK 3.24 or later"
#endif
