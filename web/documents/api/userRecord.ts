// The shape of the signed-in user's record, shared by the library state and the session.

/**
 * The signed-in user. The page keeps no password: `renewalToken` gets a new token when `token`
 * runs out, and is replaced by a new one each time.
 */
export interface CurrentUser {
  readonly username: string;
  readonly token?: string;
  readonly renewalToken?: string;
}

/** The tokens a login or a renewal hands out. */
export interface SessionTokens {
  readonly token: string;
  readonly renewalToken?: string;
}
