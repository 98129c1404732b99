// Views of the broker-account list that the frame and several screens share.
import type { BrokerAccount } from '../api/types';

export interface AccountSummary {
  connected: BrokerAccount[]; // default first
  defaultAccount: BrokerAccount | null;
  first: BrokerAccount | null; // the first connected account
  defaultSignedOut: boolean;
}

export function displayId(account: BrokerAccount): string {
  return account.clientId || account.user?.userId || account.label;
}

export function accountSummary(accounts: readonly BrokerAccount[]): AccountSummary {
  const connected = accounts
    .filter((a) => a.connected)
    .sort((a, b) => Number(b.isDefault) - Number(a.isDefault));
  const defaultAccount = accounts.find((a) => a.isDefault) ?? null;
  return {
    connected,
    defaultAccount,
    first: connected[0] ?? null,
    defaultSignedOut: defaultAccount !== null && !defaultAccount.connected,
  };
}

export function accountById(
  accounts: readonly BrokerAccount[],
  id: string | null | undefined,
): BrokerAccount | null {
  return (
    accounts.find((a) => a.id === id) ?? accounts.find((a) => a.isDefault) ?? null
  );
}

export function accountPhrase(accounts: readonly BrokerAccount[], id?: string | null): string {
  const account = accountById(accounts, id);
  if (!account) return 'your broker account';
  const shown = displayId(account);
  return `your ${account.label} account` + (shown !== account.label ? ` (${shown})` : '');
}

export function accountLabel(accounts: readonly BrokerAccount[], id?: string | null): string {
  return accountById(accounts, id)?.label ?? 'your broker';
}

export function accountLines(accounts: readonly BrokerAccount[]): string[] {
  return accounts.map(
    (a) =>
      `${a.broker.label} ${displayId(a)} · ${a.connected ? 'signed in' : 'not signed in'}` +
      (a.isDefault ? ' · default' : ''),
  );
}
