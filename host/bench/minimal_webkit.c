/* The reference for the desktop program's benchmark: the least a WebKitGTK program does to show
 * a small page in a window, with the engine's default settings. Like the program it takes
 * --automation so that the benchmark can read the page's timings over WebDriver. */

#include <string.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset='utf-8'><title>Minimal</title></head>"
    "<body><h1>Minimal WebKitGTK program</h1><p>A small page.</p></body></html>";

static WebKitWebView* on_create_web_view_cb(WebKitAutomationSession* session, gpointer view) {
  (void)session;
  return WEBKIT_WEB_VIEW(view);
}

static void on_automation_started_cb(WebKitWebContext* context, WebKitAutomationSession* session,
                                     gpointer view) {
  (void)context;
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view_cb), view);
}

int main(int argc, char** argv) {
  gboolean automation = FALSE;
  for (int i = 1; i < argc; i++) automation |= strcmp(argv[i], "--automation") == 0;
  gtk_init(&argc, &argv);

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_automation_allowed(context, automation);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", automation, NULL));
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started_cb), view);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "http://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
