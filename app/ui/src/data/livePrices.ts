// One page-wide `tick` subscription routes live prices to every subscriber by instrument key, and
// the back end learns the full set of watched keys at most once per 50 ms burst of changes.
import { insideShell } from '../api/bridge';
import { commandClient } from '../api/commandClient';
import type { InstrumentKey, TickPayload } from '../api/types';
import { onEvent } from './events';

export type PriceCallback = (price: number, at: number, dayVolume: number) => void;

interface Entry {
  key: InstrumentKey;
  callbacks: Set<PriceCallback>;
}

const kWatchDelayMs = 50;
const registry = new Map<string, Entry>();
let tickSubscribed = false;
let pendingWatch: ReturnType<typeof setTimeout> | null = null;

const keyText = (exchange: string, tradingsymbol: string) => `${exchange}:${tradingsymbol}`;

function scheduleWatch(): void {
  if (pendingWatch !== null) clearTimeout(pendingWatch);
  pendingWatch = setTimeout(() => {
    pendingWatch = null;
    const keys = [...registry.values()].map((entry) => entry.key);
    commandClient.chartWatch(keys).catch(() => {});
  }, kWatchDelayMs);
}

function routeTick(tick: TickPayload): void {
  const entry = registry.get(keyText(tick.exchange, tick.tradingsymbol));
  const price = Number(tick.ltp);
  if (!entry || !Number.isFinite(price)) return;
  for (const callback of [...entry.callbacks]) callback(price, tick.at, tick.dayVolume);
}

export function subscribeLivePrice(key: InstrumentKey, callback: PriceCallback): () => void {
  if (!insideShell() || key.tradingsymbol.startsWith('STRADDLE ')) return () => {};
  if (!tickSubscribed) {
    tickSubscribed = true;
    onEvent<TickPayload>('tick', routeTick);
  }
  const text = keyText(key.exchange, key.tradingsymbol);
  let entry = registry.get(text);
  if (!entry) {
    entry = { key: { exchange: key.exchange, tradingsymbol: key.tradingsymbol }, callbacks: new Set() };
    registry.set(text, entry);
  }
  const firstCallback = entry.callbacks.size === 0;
  entry.callbacks.add(callback);
  if (firstCallback) scheduleWatch();

  let subscribed = true;
  return () => {
    if (!subscribed) return;
    subscribed = false;
    const current = registry.get(text);
    if (!current?.callbacks.delete(callback)) return;
    if (current.callbacks.size === 0) {
      registry.delete(text);
      scheduleWatch();
    }
  };
}

export function subscribeIndexVolume(handler: (payload: unknown) => void): () => void {
  return onEvent('index-volume', handler);
}
