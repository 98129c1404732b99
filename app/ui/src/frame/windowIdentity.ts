// The shell gives an extra window its identity before any page script runs:
// window.__ZOLT_WINDOW = { "label": "w-<n>", "tab": "<screen id>" }.

declare global {
  var __ZOLT_WINDOW: { label?: unknown; tab?: unknown } | undefined;
}

export interface WindowIdentity {
  label: string;
  tab: string | null;
}

export function currentWindow(): WindowIdentity {
  const given = globalThis.__ZOLT_WINDOW;
  if (!given || typeof given.label !== 'string') return { label: 'main', tab: null };
  return { label: given.label, tab: typeof given.tab === 'string' ? given.tab : null };
}

export const isMainWindow = (identity: WindowIdentity) => identity.label === 'main';
