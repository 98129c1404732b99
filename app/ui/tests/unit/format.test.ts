import { describe, expect, it } from 'vitest';
import {
  formatCompactCount,
  formatCompactRupees,
  formatCountdown,
  formatDecimal,
  formatFixed,
  formatHours,
  formatIstClock,
  formatIstDateTime,
  formatPrice,
  formatRupees,
  formatShare,
  formatSignedFixed,
  signTone,
  toHourMinute,
  toHourMinuteSecond,
  toNumber,
} from '../../src/data/format';

const M = '\u2212';

describe('formatters', () => {
  it.each([
    [formatRupees, [-1234.5], `${M}₹1,234.50`],
    [formatRupees, [0], '₹0.00'],
    [formatRupees, [1234567], '+₹12,34,567.00'],
    [formatRupees, ['1234567.891'], '+₹12,34,567.89'],
    [formatRupees, ['-0.001'], '₹0.00'],
    [formatRupees, [1234.5, false], '₹1,234.50'],
    [formatRupees, [-5, false], `${M}₹5.00`],
    [formatRupees, [null], '—'],
    [formatRupees, [''], '—'],
    [formatRupees, ['abc'], '—'],
    [formatRupees, [Infinity], '—'],
    [formatPrice, ['24500'], '24,500.00'],
    [formatPrice, [123.45678], '123.4568'],
    [formatPrice, ['0.05'], '0.05'],
    [formatPrice, [undefined], '—'],
    [formatCompactRupees, [25_000_000], '₹2.5 Cr'],
    [formatCompactRupees, [250_000], '₹2.5 L'],
    [formatCompactRupees, [2_500], '₹2,500'],
    [formatCompactRupees, [12_345_678_901], '₹1,235 Cr'],
    [formatCompactRupees, [-250_000], `${M}₹2.5 L`],
    [formatCompactRupees, [250_000, true], '+₹2.5 L'],
    [formatCompactRupees, ['10000000'], '₹1 Cr'],
    [formatCompactCount, [250_000], '2.5 L'],
    [formatCompactCount, [25_000_000], '250 L'],
    [formatCompactCount, [2_500], '2.5 K'],
    [formatCompactCount, [999], '999'],
    [formatCompactCount, [-1_500, true], `${M}1.5 K`],
    [formatCompactCount, [1_500, true], '+1.5 K'],
    [formatFixed, [3.14159], '3.14'],
    [formatFixed, [3.14159, 3], '3.142'],
    [formatSignedFixed, [1.234], '+1.23'],
    [formatSignedFixed, [-1.234, 1], `${M}1.2`],
    [formatSignedFixed, [0], '0.00'],
    [formatShare, [0.1234], '12%'],
    [formatShare, [0.1234, 1], '12.3%'],
    [formatDecimal, [1234567.891], '12,34,567.89'],
    [formatDecimal, [12], '12'],
    [formatHours, [0.5], '30m'],
    [formatHours, [1.5], '1h 30m'],
    [formatHours, [1.999], '2h 0m'],
    [formatHours, [50.6], '2d 3h'],
    [formatHours, [71.9], '3d 0h'],
    [formatIstDateTime, [Date.UTC(2026, 2, 5, 8, 33, 7)], '05 Mar, 14:03:07'],
    [formatIstDateTime, [Date.UTC(2026, 2, 31, 20, 0, 0)], '01 Apr, 01:30:00'],
    [formatIstClock, [Date.UTC(2026, 0, 1, 3, 45)], '09:15'],
    [formatIstClock, [null], '—'],
    [toHourMinute, ['09:15:00'], '09:15'],
    [toHourMinute, [''], ''],
    [toHourMinuteSecond, ['15:20'], '15:20:00'],
    [toHourMinuteSecond, [''], null],
  ] as [(...a: unknown[]) => unknown, unknown[], unknown][])('%o(%j) = %j', (format, input, want) => {
    expect(format(...input)).toBe(want);
  });

  it.each([
    [90, '1m'],
    [3_725, '1h 02m'],
    [26 * 3600, '1d 2h'],
    [45, '45s'],
    [59.6, '1m'],
    [-10, '0s'],
  ])('formatCountdown %s s ahead = %s', (seconds, want) => {
    const now = Date.UTC(2026, 0, 5, 4, 0);
    expect(formatCountdown(now + seconds * 1000, now)).toBe(want);
  });

  it.each([
    ['12.50', 12.5],
    [7, 7],
    ['', 0],
    [null, 0],
    ['x', 0],
    [NaN, 0],
  ])('toNumber(%j) = %s', (input, want) => expect(toNumber(input)).toBe(want));

  it.each([
    [5, 'positive'],
    ['-0.5', 'negative'],
    [0, 'muted'],
    [null, 'muted'],
  ])('signTone(%j) = %s', (input, want) => expect(signTone(input)).toBe(want));
});
