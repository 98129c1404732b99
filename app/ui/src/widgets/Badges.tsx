import type { ReactNode } from 'react';
import type { Mode } from '../api/types';

export type BadgeTone = 'neutral' | 'accent' | 'positive' | 'negative' | 'paper' | 'warning';

export function Badge({
  tone = 'neutral',
  children,
  title,
}: {
  tone?: BadgeTone;
  children: ReactNode;
  title?: string;
}) {
  return (
    <span className={`badge tone-${tone}`} title={title}>
      {children}
    </span>
  );
}

export function LiveDot({ live }: { live: boolean }) {
  return <span className={`live-dot${live ? ' live' : ''}`} aria-hidden="true" />;
}

export function ModeBadge({ mode }: { mode: Mode }) {
  return mode === 'live' ? <Badge tone="negative">LIVE</Badge> : <Badge tone="paper">PAPER</Badge>;
}

export const kAlertStatusTones: Record<string, BadgeTone> = {
  accepted: 'positive',
  rejected: 'negative',
  duplicate: 'neutral',
  stale: 'paper',
  test: 'accent',
};
