import { createSignal } from './signal';

export type ToastLevel = 'success' | 'info' | 'warning' | 'error';

export interface Toast {
  id: number;
  level: ToastLevel;
  message: string;
}

const kShown = 5;
const kErrorMs = 12_000;
const kOtherMs = 6_000;

const toasts = createSignal<readonly Toast[]>([]);
let lastId = 0;

function dismiss(id: number): void {
  const shown = toasts.get();
  if (shown.some((t) => t.id === id)) toasts.set(shown.filter((t) => t.id !== id));
}

function push(level: ToastLevel, message: string): number {
  const id = ++lastId;
  toasts.set([...toasts.get().slice(-(kShown - 1)), { id, level, message }]);
  setTimeout(() => dismiss(id), level === 'error' ? kErrorMs : kOtherMs);
  return id;
}

export const toastStore = {
  push,
  dismiss,
  current: toasts.get,
  subscribe: toasts.subscribe,
};

export const toast = {
  success: (message: string) => push('success', message),
  error: (message: string) => push('error', message),
  info: (message: string) => push('info', message),
};
