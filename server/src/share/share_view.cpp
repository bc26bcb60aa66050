/*
 * Serves /share/view as HTML. Each request is first counted against the client address's guest
 * rate. Then the share id is read from the query (GET) or the form body (POST), and the share is
 * looked up and checked for expiry. A protected share gets the password form until a post carries
 * the right password. Any Rejection is turned into an HTML notice page with the same status.
 */
#include "share/share_view.h"

#include "api/rejection.h"
#include "http/url.h"
#include "share/share_access.h"
#include "share/share_page.h"

namespace quillory::share {
namespace {

// The page shows a user's document to whoever has the link and password: no script may run in
// it, nothing may load from elsewhere, no other site may frame it, and nothing keeps a copy.
http::Response html_answer(int status, std::string html) {
  http::Response response;
  response.status = status;
  response.content_type = "text/html; charset=utf-8";
  response.body = std::move(html);
  // Only inline styles are allowed, matching share_page.cpp. The password form may post only to
  // this origin, and no page may frame this one.
  response.headers.emplace_back("Content-Security-Policy",
                                "default-src 'none'; style-src 'unsafe-inline'; "
                                "form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  response.headers.emplace_back("X-Frame-Options", "DENY");
  return response;
}

http::Response refusal_page(const api::Rejection& rejection) {
  http::Response response =
      html_answer(rejection.code(),
                  notice_page("Shared document unavailable / 无法打开分享", rejection.what()));
  // Only rejections that carry a wait, such as rate limits, add Retry-After in seconds.
  if (const auto wait = rejection.retry_after_seconds()) {
    response.headers.emplace_back("Retry-After", std::to_string(*wait));
  }
  response.log_note = rejection.what();
  return response;
}

std::string field(const http::QueryFields& fields, std::string_view name) {
  const auto found = fields.find(name);
  return found == fields.end() ? "" : found->second;
}

http::Response share_page(api::ApiContext& context, const GuessLimits& limits,
                          const http::Request& request) {
  // This runs before the form is parsed or the share is looked up, so every request from an
  // address counts, including ones with bad or unknown ids.
  if (const auto wait = context.limiter.take("address:" + request.client_address,
                                             context.settings.guest_rate, context.clock())) {
    throw api::Rejection::too_many("requests", *wait);
  }
  const bool posted = request.method == http::Method::post;
  // A POST carries its fields url-encoded in the body. A GET carries them in the query. A body
  // that cannot be parsed yields no fields and a 400.
  const auto fields = posted ? http::parse_query(request.body) : request.query;
  if (!fields) throw api::Rejection(400, "The form could not be read");
  // A missing share_id field becomes the empty string, and find_share is called with it.
  const store::Share share = find_share(context, field(*fields, "share_id"));
  if (is_expired(share, context.clock())) throw api::Rejection(410, std::string(kShareExpired));
  if (!share.view_password_hash.empty()) {
    // A GET of a protected share only shows the form, so a password is never read from a URL.
    if (!posted) return html_answer(200, password_page(share.id, ""));
    try {
      check_view_password(context, limits, share, request.client_address,
                          field(*fields, "password"));
    } catch (const api::Rejection& rejection) {
      // Only a wrong password (401) shows the form again with a notice. A 429 from the guess
      // limits is rethrown and becomes a notice page with Retry-After.
      if (rejection.code() != 401) throw;
      http::Response again = html_answer(401, password_page(share.id, "Wrong password / 密码错误"));
      again.log_note = rejection.what();
      return again;
    }
  }
  // An unprotected share is shown on both GET and POST.
  const store::Document document = shared_document(context, share);
  return html_answer(200, document_page(share.filename, document.content));
}

}  // namespace

void add_share_view(http::Router& router, api::ApiContext& context, GuessLimits limits) {
  // The lambda keeps a reference to context, which must outlive the router, and a copy of limits.
  // Catching here makes every refusal a page rather than letting the Rejection leave the handler.
  const auto page = [&context, limits](const http::Request& request) {
    try {
      return share_page(context, limits, request);
    } catch (const api::Rejection& rejection) {
      return refusal_page(rejection);
    }
  };
  router.add_form(http::Method::get, "/share/view", page, http::Lane::slow);
  router.add_form(http::Method::post, "/share/view", page, http::Lane::slow);
}

}  // namespace quillory::share
