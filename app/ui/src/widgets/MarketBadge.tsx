import { useQuery } from '@tanstack/react-query';
import type { MarketPhase } from '../api/types';
import { formatCountdown } from '../data/format';
import { useNow } from '../data/hooks';
import { sharedQueries } from '../data/sharedQueries';
import { Badge, LiveDot, type BadgeTone } from './Badges';

const kMarketPollMs = 15_000;

const kPhaseLabels: Record<MarketPhase, string> = {
  weekend: 'Weekend',
  holiday: 'Holiday',
  before_open: 'Closed',
  pre_open: 'Pre-open',
  open: 'Market open',
  after_close: 'Closed',
};

export function MarketBadge() {
  const { data } = useQuery({ ...sharedQueries.market(), refetchInterval: kMarketPollMs });
  const now = useNow(1000);
  if (!data) return <Badge>Market …</Badge>;
  const open = data.phase === 'open';
  const tone: BadgeTone = open ? 'positive' : data.phase === 'pre_open' ? 'accent' : 'neutral';
  let countdown = '';
  if (open && data.closesAtMs != null) countdown = ` · closes in ${formatCountdown(data.closesAtMs, now)}`;
  else if (data.nextOpenMs != null) countdown = ` · opens in ${formatCountdown(data.nextOpenMs, now)}`;
  return (
    <Badge tone={tone} title={`IST ${data.istNow}`}>
      <LiveDot live={open} />
      {kPhaseLabels[data.phase] ?? data.phase}
      {countdown}
    </Badge>
  );
}
