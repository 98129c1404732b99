// The rules of a window's screen tabs, as pure functions of the tab state.
import { isScreenId, type ScreenId } from './navigation';

export interface TabsState {
  screen: ScreenId;
  tabs: ScreenId[]; // each id at most once, never empty
}

const kHome: ScreenId = 'dashboard';

export function cleanTabs(list: unknown): ScreenId[] {
  if (!Array.isArray(list)) return [kHome];
  const tabs = [...new Set(list.filter(isScreenId))];
  return tabs.length > 0 ? tabs : [kHome];
}

// The window's own tab wins; otherwise the stored list, cleaned.
export function initialTabs(windowTab: unknown, storedText: string | null): ScreenId[] {
  if (isScreenId(windowTab)) return [windowTab];
  if (storedText === null) return [kHome];
  try {
    return cleanTabs(JSON.parse(storedText));
  } catch {
    return [kHome];
  }
}

// Shows `id` when it is not yet a tab: in place of the shown tab, or as a new last tab.
export function placeTab(state: TabsState, id: ScreenId, how: 'replace' | 'append'): TabsState {
  if (state.tabs.includes(id)) return { ...state, screen: id };
  if (how === 'append') return { screen: id, tabs: [...state.tabs, id] };
  const at = state.tabs.indexOf(state.screen);
  const tabs = at < 0 ? [...state.tabs, id] : state.tabs.map((t, i) => (i === at ? id : t));
  return { screen: id, tabs };
}

export function closeTab(state: TabsState, id: ScreenId): TabsState {
  const at = state.tabs.indexOf(id);
  if (at < 0) return state;
  if (state.tabs.length === 1) return { screen: kHome, tabs: [kHome] };
  const tabs = state.tabs.filter((t) => t !== id);
  if (state.screen !== id) return { ...state, tabs };
  return { screen: tabs[Math.min(at, tabs.length - 1)] ?? kHome, tabs };
}

// The tab `step` places away from the shown one, wrapping around.
export function stepTab(state: TabsState, step: 1 | -1): ScreenId {
  const at = state.tabs.indexOf(state.screen);
  const n = state.tabs.length;
  return state.tabs[(((at < 0 ? 0 : at) + step) % n + n) % n]!;
}
