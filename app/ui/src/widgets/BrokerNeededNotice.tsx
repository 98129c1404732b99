import { Plug } from 'lucide-react';
import { useAnyAccountConnected } from '../data/hooks';
import { useScreenTabs } from '../frame/ScreenTabsContext';
import { Button } from './Button';

// Shown only once the account list is known and no account is connected.
export function BrokerNeededNotice({ what = 'live prices' }: { what?: string }) {
  const connected = useAnyAccountConnected();
  const { store } = useScreenTabs();
  if (connected !== false) return null;
  return (
    <div className="notice" role="note">
      <Plug aria-hidden="true" />
      <div className="notice-text">
        <div className="notice-title">Connect your broker's API</div>
        <div>Dovra shows {what} only from a signed-in broker account; nothing is simulated.</div>
      </div>
      <Button variant="primary" size="sm" onClick={() => store.go('connect')}>
        Open Connect
      </Button>
    </div>
  );
}
