import { useAccounts } from '../data/hooks';
import { accountLines, displayId } from '../data/accounts';
import { useScreenTabs } from './ScreenTabsContext';

const kPlaceholderInitial = 'B';

export function AccountChip({ collapsed }: { collapsed: boolean }) {
  const { store } = useScreenTabs();
  const data = useAccounts();
  const accounts = data?.accounts ?? [];
  const summary = data?.summary;
  const shown = summary?.first ?? null;
  const defaultAccount = summary?.defaultAccount ?? null;

  const initials = shown
    ? displayId(shown).slice(0, 2).toUpperCase()
    : (defaultAccount?.broker.label.charAt(0) ?? kPlaceholderInitial);
  const more = (summary?.connected.length ?? 0) - 1;
  const secondLine = shown
    ? shown.broker.label +
      (more > 0 ? ` +${more} more` : '') +
      (summary?.defaultSignedOut && defaultAccount ? ` · ${defaultAccount.label} not signed in` : '')
    : 'Connect a broker';
  const tooltip = accounts.length > 0 ? accountLines(accounts).join('\n') : 'Connect a broker';

  return (
    <button type="button" className="account-chip" title={tooltip} onClick={() => store.go('connect')}>
      <span className="account-badge">
        {initials}
        <span className={`account-dot${shown ? ' on' : ''}`} />
      </span>
      {!collapsed && (
        <span className="account-lines">
          <span className="account-id">{shown ? displayId(shown) : 'Not connected'}</span>
          <span className="account-detail">{secondLine}</span>
        </span>
      )}
    </button>
  );
}
