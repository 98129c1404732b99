import { useQuery } from '@tanstack/react-query';
import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import type { BrokerAccount } from '../api/types';
import { accountSummary, type AccountSummary } from './accounts';
import { sharedQueries } from './sharedQueries';
import { shownTheme } from './theme';

const kAccountsPollMs = 30_000;
const kConnectedPollMs = 15_000;

export function useAccounts(): { accounts: BrokerAccount[]; summary: AccountSummary } | null {
  const { data } = useQuery({ ...sharedQueries.accounts(), refetchInterval: kAccountsPollMs });
  if (!data) return null;
  return { accounts: data, summary: accountSummary(data) };
}

// Whether any account is connected; undefined while the list is loading.
export function useAnyAccountConnected(): boolean | undefined {
  const { data } = useQuery({ ...sharedQueries.accounts(), refetchInterval: kConnectedPollMs });
  return data?.some((a) => a.connected);
}

export function useNow(periodMs: number): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), periodMs);
    return () => clearInterval(timer);
  }, [periodMs]);
  return now;
}

export function useResolvedTheme() {
  return useSyncExternalStore(shownTheme.subscribe, shownTheme.get);
}

export function useMediaQuery(query: string): boolean {
  const subscribe = useCallback(
    (onChange: () => void) => {
      const media = matchMedia(query);
      media.addEventListener('change', onChange);
      return () => media.removeEventListener('change', onChange);
    },
    [query],
  );
  return useSyncExternalStore(subscribe, () => matchMedia(query).matches);
}
