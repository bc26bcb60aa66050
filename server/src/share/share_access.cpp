/*
 * Looks up shares and their documents through the store's read transactions and turns every miss
 * into a Rejection. A missing share, a malformed id and a deleted document all answer the same 404
 * message.
 */
#include "share/share_access.h"

#include "api/caller.h"
#include "api/rejection.h"
#include "share/share_ids.h"

namespace quillory::share {

store::Share find_share(api::ApiContext& context, std::string_view id) {
  // The id's shape is checked before the store is read, so a malformed id causes no lookup.
  const auto share = is_share_id(id) ? context.store.read([&](store::Repositories& repositories) {
    return repositories.shares.find(id);
  })
                                     : std::nullopt;
  if (!share) throw api::Rejection(404, std::string(kShareNotFound));
  return *share;
}

Visitor visitor_with_token(api::ApiContext& context, const std::optional<std::string>& token) {
  // An empty token counts as no token, and a token that api::token_owner does not resolve also
  // yields a default Visitor.
  if (!token || token->empty()) return Visitor{};
  const auto owner = api::token_owner(context, *token);
  if (!owner) return Visitor{};
  return Visitor{owner->account, owner->username, false};
}

void check_view_password(api::ApiContext& context, const GuessLimits& limits,
                         const store::Share& share, std::string_view client_address,
                         const std::optional<std::string>& given) {
  // Without a view password anyone passes. An empty given password is refused like a missing one,
  // before password_matches is asked with the share id and client address.
  if (share.view_password_hash.empty()) return;
  if (!given || given->empty()) {
    throw api::Rejection(401, "This share link needs its password");
  }
  if (!password_matches(context, limits, share.id, client_address, share.view_password_hash,
                        *given)) {
    throw api::Rejection(401, "Wrong password for this share link");
  }
}

store::Document shared_document(api::ApiContext& context, const store::Share& share) {
  auto document = context.store.read([&](store::Repositories& repositories) {
    return repositories.documents.find(share.account, share.filename);
  });
  if (!document) throw api::Rejection(404, std::string(kShareNotFound));
  return *document;
}

}  // namespace quillory::share
