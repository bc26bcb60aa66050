// The shape of the signed-in user's record, shared by the library state and the session.

import type { SealedSecret } from './passwordVault';

/** The signed-in user; the password is kept sealed and opened only for the request that sends it. */
export interface CurrentUser {
  readonly username: string;
  readonly token?: string;
  readonly sealedPassword?: SealedSecret;
}
