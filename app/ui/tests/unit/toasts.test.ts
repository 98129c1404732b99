import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast, toastStore } from '../../src/data/toasts';

const messages = () => toastStore.current().map((t) => t.message);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  toastStore.current().forEach((t) => toastStore.dismiss(t.id));
  vi.useRealTimers();
});

describe('toasts', () => {
  it('keeps the last five, oldest first, with ids counting up', () => {
    for (let i = 1; i <= 6; i++) toast.info(`n${i}`);
    expect(messages()).toEqual(['n2', 'n3', 'n4', 'n5', 'n6']);
    const ids = toastStore.current().map((t) => t.id);
    expect(ids).toEqual([...ids].sort((a, b) => a - b));
  });

  it.each([
    ['error', 12_000],
    ['info', 6_000],
    ['success', 6_000],
    ['warning', 6_000],
  ] as const)('a %s toast lasts %i ms', (level, ms) => {
    toastStore.push(level, 'x');
    vi.advanceTimersByTime(ms - 1);
    expect(messages()).toEqual(['x']);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual([]);
  });

  it('dismiss removes one toast at once and leaves the others to their timers', () => {
    const first = toast.error('first');
    toast.success('second');
    toastStore.dismiss(first);
    expect(messages()).toEqual(['second']);
    vi.advanceTimersByTime(6_000);
    expect(messages()).toEqual([]);
  });
});
