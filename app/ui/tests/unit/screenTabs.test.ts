import { beforeEach, describe, expect, it, vi } from 'vitest';
import { chartsFullscreen } from '../../src/frame/chartsFullscreen';
import { ScreenTabs, type ScreenTabsDeps } from '../../src/frame/screenTabs';
import { installMemoryStorage } from './memoryStorage';
import { installRecordingBridge, settle } from './recordingBridge';

let storage: Map<string, string>;
beforeEach(() => {
  storage = installMemoryStorage();
});

function makeTabs(overrides: Partial<ScreenTabsDeps> = {}) {
  const deps = {
    label: 'main',
    windowTab: null,
    postShow: vi.fn(),
    windowFocus: vi.fn(async () => null),
    windowOpen: vi.fn(async () => null),
    onError: vi.fn(),
    onScreenChange: vi.fn(),
    ...overrides,
  };
  return { tabs: new ScreenTabs(deps), deps };
}

const record = () => JSON.parse(storage.get('zolt.windows.open') ?? '{}');

describe('ScreenTabs', () => {
  it('restores and keeps the tabs of its window', () => {
    storage.set('zolt.tabs.main', '["orders","bogus","orders","alerts"]');
    const { tabs } = makeTabs();
    expect(tabs.getState()).toMatchObject({ screen: 'orders', tabs: ['orders', 'alerts'] });
    tabs.openTab('help');
    expect(JSON.parse(storage.get('zolt.tabs.main')!)).toEqual(['orders', 'alerts', 'help']);
    expect(record()).toEqual({ main: ['orders', 'alerts', 'help'] });
    tabs.forgetWindow();
    expect(record()).toEqual({});
  });

  it('an extra window starts with its own tab only', () => {
    storage.set('zolt.tabs.w-2', '["orders"]');
    const { tabs } = makeTabs({ label: 'w-2', windowTab: 'alerts' });
    expect(tabs.getState().tabs).toEqual(['alerts']);
    expect(record()).toEqual({ 'w-2': ['alerts'] });
  });

  it('go to a screen another window holds focuses that window and changes nothing here', () => {
    storage.set('zolt.windows.open', JSON.stringify({ 'w-2': ['orders'] }));
    const { tabs, deps } = makeTabs();
    tabs.setPaletteOpen(true);
    tabs.go('orders');
    expect(deps.postShow).toHaveBeenCalledWith({ type: 'show', label: 'w-2', tab: 'orders' });
    expect(deps.windowFocus).toHaveBeenCalledWith('w-2');
    expect(tabs.getState()).toMatchObject({ screen: 'dashboard', tabs: ['dashboard'], paletteOpen: false });
  });

  it('a window that has closed loses its record, and the next go opens the screen here', async () => {
    storage.set('zolt.windows.open', JSON.stringify({ 'w-3': ['orders'] }));
    const { tabs, deps } = makeTabs({ windowFocus: vi.fn(async () => Promise.reject('That window is closed.')) });
    tabs.go('orders');
    await settle();
    expect(record()).toEqual({ main: ['dashboard'] });
    tabs.go('orders');
    expect(deps.windowFocus).toHaveBeenCalledTimes(1);
    expect(tabs.getState()).toMatchObject({ screen: 'orders', tabs: ['orders'] });
  });

  it('a screen open here is shown without asking other windows', () => {
    storage.set('zolt.windows.open', JSON.stringify({ 'w-2': ['dashboard'] }));
    const { tabs, deps } = makeTabs();
    tabs.openTab('charts');
    tabs.openTab('dashboard');
    expect(deps.windowFocus).not.toHaveBeenCalled();
    expect(tabs.getState()).toMatchObject({ screen: 'dashboard', tabs: ['dashboard', 'charts'] });
  });

  it('moveToWindow closes the tab here and asks for a window; a failure is reported', async () => {
    const { tabs, deps } = makeTabs({ windowOpen: vi.fn(async () => Promise.reject('Unknown tab.')) });
    tabs.openTab('orders');
    tabs.moveToWindow('orders');
    expect(tabs.getState()).toMatchObject({ screen: 'dashboard', tabs: ['dashboard'] });
    expect(record()).toEqual({ main: ['dashboard'] });
    expect(deps.windowOpen).toHaveBeenCalledWith('orders');
    await settle();
    expect(deps.onError).toHaveBeenCalledWith('Unknown tab.');
  });

  it.each([
    ['its own open tab is shown', { type: 'show', label: 'main', tab: 'help' }, 'help'],
    ['another label is ignored', { type: 'show', label: 'w-2', tab: 'help' }, 'dashboard'],
    ['a tab not open here is ignored', { type: 'show', label: 'main', tab: 'alerts' }, 'dashboard'],
  ] as const)('show message: %s', (_, message, shown) => {
    storage.set('zolt.tabs.main', '["dashboard","help"]');
    const { tabs } = makeTabs();
    tabs.receive(message);
    expect(tabs.getState().screen).toBe(shown);
  });

  it('reports every change of the shown screen, and showing another screen leaves charts full screen', async () => {
    const bridge = installRecordingBridge();
    const onScreenChange = vi.fn(chartsFullscreen.followScreen);
    const { tabs } = makeTabs({ onScreenChange });
    tabs.go('charts');
    chartsFullscreen.set(true);
    tabs.go('charts');
    expect(chartsFullscreen.get()).toBe(true);
    tabs.go('orders');
    expect(onScreenChange.mock.calls).toEqual([['charts'], ['orders']]);
    expect(chartsFullscreen.get()).toBe(false);
    await settle();
    expect(bridge.calls).toEqual([
      { command: 'set_fullscreen', args: { on: true } },
      { command: 'set_fullscreen', args: { on: false } },
    ]);
    bridge.uninstall();
  });
});
