import { describe, expect, it } from 'vitest';
import { kGroups, NavigationTable, rankScreens, type ScreenId } from '../../src/frame/navigation';
import { closeTab, initialTabs, placeTab, stepTab, type TabsState } from '../../src/frame/tabs';

const labels = (text: string) => rankScreens(text).map((e) => e.label);

describe('navigation table', () => {
  it('lists the twenty screens group by group', () => {
    expect(NavigationTable.map((e) => e.id)).toHaveLength(20);
    const groupsInOrder = [...new Set(NavigationTable.map((e) => e.group))];
    expect(groupsInOrder).toEqual([...kGroups]);
  });
});

describe('rankScreens', () => {
  it.each([
    ['', NavigationTable.map((e) => e.label)],
    ['  ', NavigationTable.map((e) => e.label)],
    ['rep', ['Reports']],
    ['log', ['Audit log', 'Help']],
    ['  REP ', ['Reports']],
    ['or', ['Orders & trades', 'Reports', 'History', 'Sector rotation', 'Charts', 'Scripts', 'Approvals', 'Audit log', 'Help']],
    ['tion', ['Options', 'Positions', 'Sector rotation', 'Integrations']],
    ['history', ['History', 'Approvals', 'Audit log']],
    ['trade', ['Orders & trades', 'Scalping']],
    ['zzz', []],
  ])('%j ranks %j', (text, want) => {
    expect(labels(text)).toEqual(want);
  });
});

const S = (screen: ScreenId, ...tabs: ScreenId[]): TabsState => ({ screen, tabs });

describe('tab rules', () => {
  it.each([
    ['window tab wins', 'alerts', '["orders"]', ['alerts']],
    ['stored list', null, '["orders","charts"]', ['orders', 'charts']],
    ['invalid ids and repeats dropped', null, '["orders","nope","orders",3,"help"]', ['orders', 'help']],
    ['empty list', null, '[]', ['dashboard']],
    ['nothing stored', null, null, ['dashboard']],
    ['unreadable text', null, '{oops', ['dashboard']],
    ['not a list', null, '{"a":1}', ['dashboard']],
    ['invalid window tab falls back to storage', 'nope', '["help"]', ['help']],
  ])('initial tabs: %s', (_, windowTab, stored, want) => {
    expect(initialTabs(windowTab, stored)).toEqual(want);
  });

  it.each([
    ['last tab leaves dashboard', S('orders', 'orders'), 'orders', S('dashboard', 'dashboard')],
    ['shown middle shows right neighbour', S('charts', 'dashboard', 'charts', 'orders'), 'charts', S('orders', 'dashboard', 'orders')],
    ['shown last shows new last', S('orders', 'dashboard', 'charts', 'orders'), 'orders', S('charts', 'dashboard', 'charts')],
    ['hidden tab keeps the shown one', S('orders', 'dashboard', 'charts', 'orders'), 'dashboard', S('orders', 'charts', 'orders')],
    ['absent tab changes nothing', S('orders', 'dashboard', 'orders'), 'help', S('orders', 'dashboard', 'orders')],
  ] as [string, TabsState, ScreenId, TabsState][])('closeTab: %s', (_, state, id, want) => {
    expect(closeTab(state, id)).toEqual(want);
  });

  it.each([
    ['go replaces the shown tab in place', S('charts', 'dashboard', 'charts', 'orders'), 'help', 'replace', S('help', 'dashboard', 'help', 'orders')],
    ['openTab appends', S('charts', 'dashboard', 'charts'), 'help', 'append', S('help', 'dashboard', 'charts', 'help')],
    ['an open tab is just shown', S('charts', 'dashboard', 'charts'), 'dashboard', 'append', S('dashboard', 'dashboard', 'charts')],
    ['a screen outside the tabs is appended', S('help', 'dashboard'), 'orders', 'replace', S('orders', 'dashboard', 'orders')],
  ] as [string, TabsState, ScreenId, 'replace' | 'append', TabsState][])('placeTab: %s', (_, state, id, how, want) => {
    expect(placeTab(state, id, how)).toEqual(want);
  });

  it.each([
    [S('orders', 'dashboard', 'charts', 'orders'), 1, 'dashboard'],
    [S('dashboard', 'dashboard', 'charts', 'orders'), -1, 'orders'],
    [S('charts', 'dashboard', 'charts', 'orders'), 1, 'orders'],
    [S('dashboard', 'dashboard'), 1, 'dashboard'],
  ] as [TabsState, 1 | -1, ScreenId][])('stepTab(%j, %s) = %s', (state, step, want) => {
    expect(stepTab(state, step)).toBe(want);
  });
});
