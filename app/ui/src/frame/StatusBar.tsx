import { useQuery } from '@tanstack/react-query';
import { accountLines, displayId } from '../data/accounts';
import { useAccounts } from '../data/hooks';
import { sharedQueries } from '../data/sharedQueries';
import { tunnelStatusText } from '../data/tunnelStatus';
import { Badge, LiveDot } from '../widgets/Badges';
import { MarketBadge } from '../widgets/MarketBadge';
import { kRiskPollMs } from './KillSwitchButton';
import { useScreenTabs } from './ScreenTabsContext';

const kTunnelPollMs = 15_000;

function BrokerChips() {
  const data = useAccounts();
  if (!data) return null;
  const { connected, defaultAccount, defaultSignedOut } = data.summary;
  if (connected.length === 0) {
    return (
      <Badge>{defaultAccount ? `${defaultAccount.label}: not signed in` : 'No broker connected'}</Badge>
    );
  }
  return (
    <>
      {connected.slice(0, 2).map((a) => (
        <Badge tone="positive" key={a.id}>
          {a.broker.label} · {displayId(a)}
        </Badge>
      ))}
      {connected.length > 2 && <Badge tone="positive">+{connected.length - 2}</Badge>}
      {defaultSignedOut && defaultAccount && (
        <Badge tone="warning">{defaultAccount.label} (default): not signed in</Badge>
      )}
    </>
  );
}

export function StatusBar() {
  const { store } = useScreenTabs();
  const { data: risk } = useQuery({ ...sharedQueries.risk(), refetchInterval: kRiskPollMs });
  const { data: tunnel } = useQuery({ ...sharedQueries.tunnel(), refetchInterval: kTunnelPollMs });
  const accounts = useAccounts()?.accounts ?? [];
  const webhook = tunnelStatusText(tunnel?.status);
  return (
    <div className="status-bar">
      {risk?.liveEnabled && (
        <Badge tone="negative">
          <LiveDot live />
          LIVE TRADING ON
        </Badge>
      )}
      <MarketBadge />
      <button
        type="button"
        className="chip-button"
        title={accounts.length > 0 ? accountLines(accounts).join('\n') : 'Connect a broker'}
        onClick={() => store.go('connect')}
      >
        <BrokerChips />
      </button>
      <button type="button" className="chip-button" onClick={() => store.go('integrations')}>
        <Badge tone={webhook.tone}>Webhook: {webhook.text.toLowerCase()}</Badge>
      </button>
    </div>
  );
}
