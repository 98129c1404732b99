import type { TunnelState } from '../api/types';
import type { BadgeTone } from '../widgets/Badges';

export function tunnelStatusText(status: TunnelState | null | undefined): { text: string; tone: BadgeTone } {
  switch (status?.state) {
    case 'online':
      return { text: 'Online', tone: 'positive' };
    case 'starting':
      return { text: 'Connecting…', tone: 'accent' };
    case 'error':
      return status.retrying
        ? { text: 'Reconnecting', tone: 'negative' }
        : { text: 'Error', tone: 'negative' };
    default:
      return { text: 'Off', tone: 'neutral' };
  }
}
