import type { QueryClient } from '@tanstack/react-query';
import type { EngineEvent } from '../api/types';
import { onEvent } from './events';
import { toast, toastStore, type ToastLevel } from './toasts';

const kRefreshByType: Record<string, string[]> = {
  alert_processed: ['alerts', 'dashboard'],
  orders_changed: ['orders', 'intents'],
  positions_changed: ['positions', 'dashboard'],
  approvals_changed: ['approvals'],
  executors_changed: ['executors'],
  kill_switch: ['risk'],
};

const kLevels: readonly ToastLevel[] = ['success', 'info', 'warning', 'error'];

export function handleEngineEvent(client: QueryClient, event: EngineEvent): void {
  for (const key of kRefreshByType[event.type] ?? []) {
    void client.invalidateQueries({ queryKey: [key] });
  }
  if (event.type === 'kill_switch' && event.reason) {
    toast.error(`Kill switch (${event.mode}): ${event.reason}`);
  }
  if (event.type === 'notice' && typeof event.message === 'string') {
    const level = kLevels.find((l) => l === event.level) ?? 'info';
    toastStore.push(level, event.message);
  }
  void client.invalidateQueries({ queryKey: ['audit'] });
}

// Started once by the frame of every window; returns the operation that undoes it.
export function engineEventBridge(client: QueryClient): () => void {
  const stops = [
    onEvent<EngineEvent>('engine', (event) => handleEngineEvent(client, event)),
    onEvent('tunnel', () => {
      void client.invalidateQueries({ queryKey: ['tunnel'] });
      void client.invalidateQueries({ queryKey: ['webhook'] });
    }),
  ];
  return () => stops.forEach((stop) => stop());
}
