// The record of which screens each window has open ("zolt.windows.open"): how a window finds a tab
// that another window already shows.
import { readStorageJson, writeStorage } from '../data/storage';
import { cleanTabs } from './tabs';
import type { ScreenId } from './navigation';

export type OpenWindowsRecord = Record<string, ScreenId[]>;

const kKey = 'zolt.windows.open';

export function readOpenWindows(): OpenWindowsRecord {
  const stored = readStorageJson(kKey);
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return {};
  const record: OpenWindowsRecord = {};
  for (const [label, tabs] of Object.entries(stored)) {
    if (Array.isArray(tabs)) record[label] = cleanTabs(tabs);
  }
  return record;
}

function write(record: OpenWindowsRecord): void {
  writeStorage(kKey, JSON.stringify(record));
}

export function setWindowTabs(label: string, tabs: ScreenId[]): void {
  write({ ...readOpenWindows(), [label]: tabs });
}

export function removeWindows(drop: (label: string) => boolean): void {
  const record = readOpenWindows();
  write(Object.fromEntries(Object.entries(record).filter(([label]) => !drop(label))));
}

export function windowHolding(record: OpenWindowsRecord, self: string, id: ScreenId): string | null {
  return Object.entries(record).find(([label, tabs]) => label !== self && tabs.includes(id))?.[0] ?? null;
}
