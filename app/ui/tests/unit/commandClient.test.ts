import { afterEach, describe, expect, it } from 'vitest';
import { insideShell, invokeCommand, kOutsideShell, listenEvent } from '../../src/api/bridge';
import catalogue from '../../src/api/commands.catalogue.json';
import { commandClient } from '../../src/api/commandClient';
import { normaliseLockTrailing, toPercentMeasure } from '../../src/api/measure';
import { installRecordingBridge, settle } from './recordingBridge';

type Wrapper = (...params: unknown[]) => Promise<unknown>;
const wrappers = commandClient as unknown as Record<string, Wrapper>;

const kRenamed: Record<string, string> = {
  list_positions: 'positions',
  list_executors: 'executors',
  accounts_list: 'accounts',
};
const methodOf = (command: string) =>
  kRenamed[command] ?? command.replace(/_([a-z])/g, (_, c: string) => c.toUpperCase());

const position = {
  mode: 'live',
  strategyId: 's1',
  exchange: 'NFO',
  tradingsymbol: 'NIFTY24DECFUT',
  product: 'NRML',
  quantity: 75,
};
const positionArgs = {
  mode: 'live',
  strategyId: 's1',
  exchange: 'NFO',
  tradingsymbol: 'NIFTY24DECFUT',
  product: 'NRML',
};
const executorRequest = { ...positionArgs, spec: { kind: 'twap' } };

// Wrappers whose parameters are not one per argument key, and the defaults worth pinning down.
const kCases: [method: string, params: unknown[], sent: Record<string, unknown>][] = [
  ['startExecutor', [executorRequest], executorRequest],
  ['markPositionFlat', [positionArgs], positionArgs],
  ['exitPosition', [position], positionArgs],
  ['setPositionLevels', [position, '101.5', null], { ...positionArgs, stop: '101.5', target: null }],
  ['optionStrikes', ['NIFTY', '2026-01-27'], { underlying: 'NIFTY', exchange: null, expiry: '2026-01-27' }],
  ['oiProfile', ['NFO', 'NIFTY26JANFUT'], { exchange: 'NFO', tradingsymbol: 'NIFTY26JANFUT', around: null }],
  ['accountUpdate', ['a1', 'Main', 'AB12'], { id: 'a1', label: 'Main', clientId: 'AB12', algoId: null, registeredIp: null }],
  [
    'accountUpdate',
    ['a1', null, null, { algoId: 'X9', registeredIp: '1.2.3.4' }],
    { id: 'a1', label: null, clientId: null, algoId: 'X9', registeredIp: '1.2.3.4' },
  ],
  ['revealWebhookMessage', ['s1'], { id: 's1', source: 'tradingview', action: null }],
  ['revealWebhookMessage', ['s1', 'gocharting', 'sell'], { id: 's1', source: 'gocharting', action: 'sell' }],
  ['testWebhook', ['s1'], { strategyId: 's1', source: 'tradingview' }],
  ['historySync', [], { instrument: null, interval: null }],
  ['historyBars', ['NSE:INFY', '1d'], { instrument: 'NSE:INFY', interval: '1d', from: null, to: null }],
  ['historyExport', [[], 'csv'], { items: [], format: 'csv', from: null, to: null }],
  ['historyExpiredExpiries', ['NFO', 'NIFTY', 2025], { exchange: 'NFO', underlying: 'NIFTY', year: 2025, month: null }],
  ['chartHistory', ['NSE', 'INFY', '5m'], { exchange: 'NSE', tradingsymbol: 'INFY', interval: '5m', from: null, to: null }],
  ['saveChartPicture', ['data:image/png;base64,AA=='], { png: 'data:image/png;base64,AA==', name: null }],
  [
    'straddleHistory',
    ['NFO', 'NIFTY', '2026-01-27', 24000, null, '1m'],
    { exchange: 'NFO', underlying: 'NIFTY', expiry: '2026-01-27', strike: 24000, putStrike: null, interval: '1m', to: null },
  ],
  [
    'accountSaveCredentials',
    ['a1', 'key', null],
    { id: 'a1', apiKey: 'key', apiSecret: null, dataKey: null, dataSecret: null },
  ],
  [
    'scalpOrder',
    ['paper', { exchange: 'NFO', tradingsymbol: 'X' }, 'BUY', 2, 'MIS'],
    { mode: 'paper', key: { exchange: 'NFO', tradingsymbol: 'X' }, side: 'BUY', lots: 2, product: 'MIS', price: null },
  ],
  ['mcpApprove', ['r1'], { id: 'r1', password: null }],
  ['arbRollover', [], { withinDays: null }],
  ['gttCancel', [4711], { id: '4711' }],
  ['recentOrders', [null, 300], { mode: null, limit: 300 }],
  ['setAppPassword', [null, 'hunter22'], { current: null, new: 'hunter22' }],
];
const kShaped = new Set(['startExecutor', 'markPositionFlat', 'exitPosition', 'setPositionLevels', 'optionStrikes', 'oiProfile', 'accountUpdate', 'saveStrategy']);

let bridge: ReturnType<typeof installRecordingBridge>;
afterEach(() => bridge?.uninstall());

async function sentBy(method: string, params: unknown[]) {
  bridge = installRecordingBridge();
  await wrappers[method]!(...params);
  expect(bridge.calls).toHaveLength(1);
  return bridge.calls[0]!;
}

const keysOf = (command: string) =>
  catalogue.commands.find((c) => c.name === command)!.args.map((a) => a.key);

describe('command client', () => {
  it('has one wrapper per catalogued command and nothing else', () => {
    expect(catalogue.commands).toHaveLength(247);
    expect(new Set(catalogue.commands.map((c) => c.name)).size).toBe(247);
    for (const { args } of catalogue.commands) {
      for (const { type } of args) expect(Object.keys(catalogue.argTypes)).toContain(type);
    }
    expect(Object.keys(commandClient).sort()).toEqual(catalogue.commands.map((c) => methodOf(c.name)).sort());
  });

  it.each(catalogue.commands.filter((c) => !kShaped.has(methodOf(c.name))).map((c) => [c.name]))(
    '%s sends its catalogued keys from its parameters in order',
    async (command) => {
      const keys = keysOf(command);
      const call = await sentBy(methodOf(command), keys.map((key) => `<${key}>`));
      expect(call.command).toBe(command);
      expect(call.args).toEqual(Object.fromEntries(keys.map((key) => [key, `<${key}>`])));
    },
  );

  it.each(kCases)('%s(%j) builds its arguments', async (method, params, sent) => {
    const call = await sentBy(method, params);
    expect(Object.keys(call.args).sort()).toEqual(keysOf(call.command).sort());
    expect(call.args).toEqual(sent);
  });

  it('passes results and refusals through unchanged', async () => {
    bridge = installRecordingBridge((command) => {
      if (command === 'lock_app') throw 'Set an app password first (Settings → Security).';
      return ['main', 'w-2'];
    });
    await expect(commandClient.windowLabels()).resolves.toEqual(['main', 'w-2']);
    await expect(commandClient.lockApp()).rejects.toBe('Set an app password first (Settings → Security).');
  });
});

describe('outside the shell', () => {
  it('sends nothing: commands fail at once and subscriptions do nothing', async () => {
    bridge = installRecordingBridge();
    globalThis.__ZOLT_SHELL__ = false;
    expect(insideShell()).toBe(false);
    await expect(commandClient.appInfo()).rejects.toThrow(kOutsideShell);
    await expect(invokeCommand('app_info')).rejects.toThrow(kOutsideShell);
    const off = await listenEvent('engine', () => {});
    off();
    expect(bridge.calls).toHaveLength(0);
    expect(bridge.listening('engine')).toBe(0);
  });
});

describe('listenEvent', () => {
  it('hands the payload alone to the handler and stops it before dropping the subscription', async () => {
    bridge = installRecordingBridge();
    const seen: unknown[] = [];
    const off = await listenEvent('engine', (payload) => seen.push(payload));
    bridge.emit('engine', { type: 'orders_changed' });
    off();
    bridge.emit('engine', { type: 'late' });
    await settle();
    expect(seen).toEqual([{ type: 'orders_changed' }]);
    expect(bridge.listening('engine')).toBe(0);
  });
});

describe('lock trailing in percent', () => {
  it.each([
    [{ unit: 'points', value: '0.25' }, { unit: 'percent', value: '25' }],
    [{ unit: 'points', value: '0.5' }, { unit: 'percent', value: '50' }],
    [{ unit: 'points', value: '0.123456' }, { unit: 'percent', value: '12.3456' }],
    [{ unit: 'points', value: '1' }, { unit: 'percent', value: '100' }],
    [{ unit: 'points', value: ' 40 ' }, { unit: 'percent', value: '40' }],
    [{ unit: 'points', value: '12.5' }, { unit: 'percent', value: '12.5' }],
    [{ unit: 'points', value: '' }, { unit: 'percent', value: '' }],
    [{ unit: 'points', value: 'abc' }, { unit: 'percent', value: 'abc' }],
    [{ unit: 'percent', value: '0.25' }, { unit: 'percent', value: '0.25' }],
  ])('toPercentMeasure(%j) = %j', (measure, want) => {
    expect(toPercentMeasure(measure)).toEqual(want);
  });

  const lock = (value: string, unit = 'points') => ({ style: 'lock', trailBy: { unit, value }, lockAt: '5' });

  it('saveStrategy converts lock trailings only, strategy-wide and per leg', async () => {
    const strategy = {
      id: 's1',
      name: 'Straddle',
      advanced: {
        trailing: null,
        legs: [{ side: 'SELL', trailing: lock('0.25') }, { side: 'BUY', trailing: { style: 'entry', trailBy: { unit: 'points', value: '3' } } }],
      },
    };
    const call = await sentBy('saveStrategy', [strategy]);
    expect(call).toEqual({
      command: 'save_strategy',
      args: {
        strategy: {
          id: 's1',
          name: 'Straddle',
          advanced: {
            trailing: null,
            legs: [{ side: 'SELL', trailing: { ...lock('25', 'percent') } }, strategy.advanced.legs[1]],
          },
        },
      },
    });
    expect(strategy.advanced.legs[0]!.trailing.trailBy.unit).toBe('points');
  });

  it('leaves settings without a lock trailing in points untouched', () => {
    const unchanged = [
      { trailing: null, legs: [] },
      { trailing: lock('40', 'percent') },
      { trailing: { style: 'entry', trailBy: { unit: 'points', value: '2' } }, legs: [{ trailing: null }] },
    ];
    for (const advanced of unchanged) expect(normaliseLockTrailing(advanced)).toBe(advanced);
    expect(normaliseLockTrailing({ trailing: lock('40') }).trailing).toEqual(lock('40', 'percent'));
  });
});
