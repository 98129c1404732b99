import { describe, expect, it } from 'vitest';
import type { BrokerAccount } from '../../src/api/types';
import {
  accountById,
  accountLabel,
  accountLines,
  accountPhrase,
  accountSummary,
} from '../../src/data/accounts';
import { basketErrorText, errorText } from '../../src/data/errors';
import { tunnelStatusText } from '../../src/data/tunnelStatus';
import { flashFor, typeDecimal, typeInteger } from '../../src/widgets/inputRules';

describe('failure texts', () => {
  it.each([
    ['Save your API key first.', 'Save your API key first.'],
    [new Error('boom'), 'boom'],
    [{ code: 5 }, 'Something went wrong'],
    [undefined, 'Something went wrong'],
  ])('errorText(%j) = %j', (failure, want) => expect(errorText(failure)).toBe(want));

  const tail = '. Some legs may already be placed: check Positions and Orders before trying again.';
  it.each([
    ['Margin short. ', `Margin short${tail}`],
    ['Margin short.', `Margin short${tail}`],
    ['Margin short', `Margin short${tail}`],
    [new Error('Rejected by broker.'), `Rejected by broker${tail}`],
  ])('basketErrorText(%j)', (failure, want) => expect(basketErrorText(failure)).toBe(want));
});

const account = (over: Partial<BrokerAccount>): BrokerAccount => ({
  id: 'a',
  broker: { kind: 'kite', label: 'Zerodha' },
  label: 'Zerodha',
  clientId: null,
  connected: false,
  isDefault: false,
  user: null,
  ...over,
});

describe('account helpers', () => {
  const kite = account({ id: 'k', label: 'Main', clientId: 'AB1234', connected: true });
  const dhan = account({ id: 'd', broker: { kind: 'dhan', label: 'Dhan' }, label: 'Dhan', isDefault: true, user: { userId: 'D99' } });
  const upstox = account({ id: 'u', broker: { kind: 'upstox', label: 'Upstox' }, label: 'Upstox', connected: true, isDefault: false });
  const all = [kite, dhan, upstox];

  it('summarises connected accounts default first and a signed-out default', () => {
    const summary = accountSummary(all);
    expect(summary.connected.map((a) => a.id)).toEqual(['k', 'u']);
    expect(summary.defaultAccount?.id).toBe('d');
    expect(summary.first?.id).toBe('k');
    expect(summary.defaultSignedOut).toBe(true);
    const withDefaultOn = accountSummary([kite, { ...dhan, connected: true }]);
    expect(withDefaultOn.connected.map((a) => a.id)).toEqual(['d', 'k']);
    expect(withDefaultOn.defaultSignedOut).toBe(false);
  });

  it.each([
    ['k', 'k', 'your Main account (AB1234)', 'Main'],
    ['missing', 'd', 'your Dhan account (D99)', 'Dhan'],
    ['u', 'u', 'your Upstox account', 'Upstox'],
  ])('account %s', (id, found, phrase, label) => {
    expect(accountById(all, id)?.id).toBe(found);
    expect(accountPhrase(all, id)).toBe(phrase);
    expect(accountLabel(all, id)).toBe(label);
  });

  it('speaks of no account when there is none', () => {
    expect(accountPhrase([], 'x')).toBe('your broker account');
    expect(accountLabel([], 'x')).toBe('your broker');
  });

  it('lists one line per account', () => {
    expect(accountLines(all)).toEqual([
      'Zerodha AB1234 · signed in',
      'Dhan D99 · not signed in · default',
      'Upstox Upstox · signed in',
    ]);
  });
});

describe('tunnelStatusText', () => {
  it.each([
    [{ state: 'online' }, 'Online', 'positive'],
    [{ state: 'starting' }, 'Connecting…', 'accent'],
    [{ state: 'error', retrying: true }, 'Reconnecting', 'negative'],
    [{ state: 'error' }, 'Error', 'negative'],
    [{ state: 'stopped' }, 'Off', 'neutral'],
    [null, 'Off', 'neutral'],
  ])('%j', (status, text, tone) => expect(tunnelStatusText(status)).toEqual({ text, tone }));
});

describe('number inputs', () => {
  it.each([
    ['typing the same value reports nothing', '5', 5, 1, undefined, { shown: '5' }],
    ['a new value is reported', ' 7 ', 5, 1, undefined, { shown: ' 7 ', report: 7 }],
    ['below the minimum stays on screen only', '0', 5, 1, undefined, { shown: '0' }],
    ['not all digits stays on screen only', '7a', 5, 1, undefined, { shown: '7a' }],
    ['a minus sign is not digits', '-3', 5, 0, undefined, { shown: '-3' }],
    ['empty text', '', 5, 1, undefined, { shown: '' }],
    ['above the maximum becomes the maximum', '250', 5, 1, 100, { shown: '100', report: 100 }],
    ['the maximum already held is not reported again', '250', 100, 1, 100, { shown: '100' }],
  ])('IntegerInput: %s', (_, text, current, min, max, want) => {
    expect(typeInteger(text, current, min, max)).toEqual(want);
  });

  it.each([
    ['strips letters and grouping', '₹1,234.5x', null, false, { shown: '1234.5', report: 1234.5 }],
    ['drops the minus unless allowed', '-2.5', null, false, { shown: '2.5', report: 2.5 }],
    ['keeps an allowed minus', '-2.5', null, true, { shown: '-2.5', report: -2.5 }],
    ['empty reports null', 'abc', 3, false, { shown: '', report: null }],
    ['unchanged value not reported', '3.0', 3, false, { shown: '3.0' }],
    ['a half-typed number is not reported', '1.2.3', 3, false, { shown: '1.2.3' }],
    ['a lone minus is not reported', '-', 3, true, { shown: '-' }],
  ])('DecimalInput: %s', (_, text, current, allowMinus, want) => {
    expect(typeDecimal(text, current, allowMinus)).toEqual(want);
  });

  it.each([
    [10, 11, 'up'],
    [10, 9, 'down'],
    [10, 10, null],
    [undefined, 10, null],
    [10, null, null],
    [null, 10, null],
  ])('FlashValue %j → %j flashes %j', (previous, next, want) => {
    expect(flashFor(previous, next)).toBe(want);
  });
});
