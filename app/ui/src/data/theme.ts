// Theme and accent: the page is marked with the resolved theme (`data-theme`) and the accent
// (`data-accent`, absent for the default teal). The choices are also kept in local storage so the
// page's pre-paint script can colour the first paint.
import { QueryObserver, type QueryClient } from '@tanstack/react-query';
import { commandClient } from '../api/commandClient';
import { errorText } from './errors';
import { kAccentSettingKey, sharedQueries } from './sharedQueries';
import { createSignal } from './signal';
import { writeStorage } from './storage';
import { toast } from './toasts';

export type ThemeChoice = 'light' | 'dark' | 'system';
export type ResolvedTheme = 'light' | 'dark';
export const kAccents = ['teal', 'blue', 'violet', 'amber', 'rose', 'green'] as const;
export type Accent = (typeof kAccents)[number];

const kDarkQuery = '(prefers-color-scheme: dark)';

const systemIsDark = () => globalThis.matchMedia?.(kDarkQuery).matches ?? false;

// Starts from what the pre-paint script marked, so the first render agrees with the first paint.
const painted = globalThis.document?.documentElement.dataset.theme;
let choice: ThemeChoice = 'system';
const resolved = createSignal<ResolvedTheme>(
  painted === 'light' || painted === 'dark' ? painted : systemIsDark() ? 'dark' : 'light',
);

// The theme the page shows now.
export const shownTheme = { get: resolved.get, subscribe: resolved.subscribe };

export function applyTheme(next: ThemeChoice): void {
  choice = next;
  const theme = next === 'system' ? (systemIsDark() ? 'dark' : 'light') : next;
  document.documentElement.dataset.theme = theme;
  writeStorage('zolt.theme', next);
  resolved.set(theme);
}

const isThemeChoice = (value: unknown): value is ThemeChoice =>
  value === 'light' || value === 'dark' || value === 'system';

export function followTheme(client: QueryClient): () => void {
  const observer = new QueryObserver(client, sharedQueries.theme());
  const stopQuery = observer.subscribe((result) => {
    if (isThemeChoice(result.data)) applyTheme(result.data);
  });
  const media = globalThis.matchMedia?.(kDarkQuery);
  const onSystemChange = () => {
    if (choice === 'system') applyTheme('system');
  };
  media?.addEventListener('change', onSystemChange);
  return () => {
    stopQuery();
    media?.removeEventListener('change', onSystemChange);
  };
}

// Shown at once; the back end records the change, so the audit view refreshes either way.
export function chooseTheme(client: QueryClient, next: ThemeChoice): void {
  client.setQueryData(sharedQueries.theme().queryKey, next);
  applyTheme(next);
  commandClient
    .setTheme(next)
    .catch((failure) => toast.error(errorText(failure)))
    .finally(() => void client.invalidateQueries({ queryKey: ['audit'] }));
}

const isAccent = (value: unknown): value is Accent => kAccents.includes(value as Accent);

export function applyAccent(accent: Accent): void {
  const root = document.documentElement;
  if (accent === 'teal') delete root.dataset.accent;
  else root.dataset.accent = accent;
  writeStorage('zolt.accent', accent);
}

export function followAccent(client: QueryClient): () => void {
  const observer = new QueryObserver(client, sharedQueries.accent());
  return observer.subscribe((result) => {
    if (isAccent(result.data)) applyAccent(result.data);
  });
}

export function chooseAccent(client: QueryClient, accent: Accent): void {
  applyAccent(accent);
  commandClient.setUiSetting(kAccentSettingKey, accent).then(
    () => client.invalidateQueries({ queryKey: sharedQueries.accent().queryKey }),
    (failure) => toast.error(errorText(failure)),
  );
}
