// The page's one ScreenTabs store: which screens are open as tabs, which one is shown, and the
// sidebar, drawer and palette switches. Screens navigate only through its operations.
import { readStorage, writeStorage } from '../data/storage';
import type { ScreenId } from './navigation';
import { readOpenWindows, removeWindows, setWindowTabs, windowHolding } from './openWindows';
import { closeTab, initialTabs, placeTab, type TabsState } from './tabs';

export interface ScreenTabsState extends TabsState {
  sidebarCollapsed: boolean;
  drawerOpen: boolean;
  paletteOpen: boolean;
}

export interface ShowMessage {
  type: 'show';
  label: string;
  tab: ScreenId;
}

export interface ScreenTabsDeps {
  label: string;
  windowTab: string | null;
  postShow: (message: ShowMessage) => void;
  windowFocus: (label: string) => Promise<unknown>;
  windowOpen: (tab: ScreenId) => Promise<unknown>;
  onError: (failure: unknown) => void;
  onScreenChange: (screen: ScreenId) => void;
}

export const tabsStorageKey = (label: string) => `zolt.tabs.${label}`;

export class ScreenTabs {
  private state: ScreenTabsState;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: ScreenTabsDeps) {
    const tabs = initialTabs(deps.windowTab, readStorage(tabsStorageKey(deps.label)));
    this.state = {
      screen: tabs[0]!,
      tabs,
      sidebarCollapsed: false,
      drawerOpen: false,
      paletteOpen: false,
    };
    this.keepTabs();
  }

  readonly getState = (): ScreenTabsState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly go = (id: ScreenId) => this.navigate(id, 'replace');
  readonly openTab = (id: ScreenId) => this.navigate(id, 'append');

  readonly closeTab = (id: ScreenId) => {
    this.closeOverlays();
    this.setTabs(closeTab(this.state, id));
  };

  readonly moveToWindow = (id: ScreenId) => {
    this.closeTab(id);
    setWindowTabs(this.deps.label, this.state.tabs);
    this.deps.windowOpen(id).catch(this.deps.onError);
  };

  readonly toggleSidebar = () => this.set({ sidebarCollapsed: !this.state.sidebarCollapsed });
  readonly setDrawerOpen = (on: boolean) => this.set({ drawerOpen: on });
  readonly setPaletteOpen = (on: boolean) => this.set({ paletteOpen: on });

  // A "show" message from another window: shown only when this window has the tab open.
  readonly receive = (message: ShowMessage) => {
    if (message.type === 'show' && message.label === this.deps.label && this.state.tabs.includes(message.tab)) {
      this.setTabs({ screen: message.tab, tabs: this.state.tabs });
    }
  };

  // Called when the page unloads: this window no longer holds any tab.
  readonly forgetWindow = () => removeWindows((label) => label === this.deps.label);

  private navigate(id: ScreenId, how: 'replace' | 'append'): void {
    this.closeOverlays();
    if (!this.state.tabs.includes(id) && this.focusTabElsewhere(id)) return;
    this.setTabs(placeTab(this.state, id, how));
  }

  private focusTabElsewhere(id: ScreenId): boolean {
    const other = windowHolding(readOpenWindows(), this.deps.label, id);
    if (other === null) return false;
    this.deps.postShow({ type: 'show', label: other, tab: id });
    this.deps.windowFocus(other).catch(() => removeWindows((label) => label === other));
    return true;
  }

  private closeOverlays(): void {
    if (this.state.drawerOpen || this.state.paletteOpen) {
      this.set({ drawerOpen: false, paletteOpen: false });
    }
  }

  private setTabs(next: TabsState): void {
    const tabsChanged = next.tabs !== this.state.tabs;
    const screenChanged = next.screen !== this.state.screen;
    if (!tabsChanged && !screenChanged) return;
    this.set(next);
    if (tabsChanged) this.keepTabs();
    if (screenChanged) this.deps.onScreenChange(next.screen);
  }

  private keepTabs(): void {
    writeStorage(tabsStorageKey(this.deps.label), JSON.stringify(this.state.tabs));
    setWindowTabs(this.deps.label, this.state.tabs);
  }

  private set(patch: Partial<ScreenTabsState>): void {
    this.state = { ...this.state, ...patch };
    this.listeners.forEach((listener) => listener());
  }
}
