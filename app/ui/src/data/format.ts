// Display formats. Money and prices arrive as decimal text and become numbers only here.

export type Numeric = number | string | null | undefined;
export type Tone = 'positive' | 'negative' | 'muted';

const kDash = '—';
const kMinus = '\u2212';
const kIstOffsetMs = 19_800_000;
const kLakh = 100_000;
const kCrore = 10_000_000;

function readNumber(value: Numeric): number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'string' && value.trim() === '') return null;
  const number = Number(value);
  return Number.isFinite(number) ? number : null;
}

export function toNumber(value: Numeric): number {
  return readNumber(value) ?? 0;
}

function grouped(value: number, minDecimals: number, maxDecimals: number): string {
  return value.toLocaleString('en-IN', {
    minimumFractionDigits: minDecimals,
    maximumFractionDigits: maxDecimals,
  });
}

// The sign goes by the value as shown, so a tiny negative amount never reads "−₹0.00".
function signOf(rounded: number, signed: boolean): string {
  if (rounded < 0) return kMinus;
  return signed && rounded > 0 ? '+' : '';
}

function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round(value * scale) / scale;
}

export function formatRupees(amount: Numeric, signed = true): string {
  const n = readNumber(amount);
  if (n === null) return kDash;
  const rounded = roundTo(n, 2);
  return `${signOf(rounded, signed)}₹${grouped(Math.abs(rounded), 2, 2)}`;
}

export function formatPrice(price: Numeric): string {
  const n = readNumber(price);
  return n === null ? kDash : grouped(n, 2, 4);
}

export function signTone(value: Numeric): Tone {
  const n = readNumber(value) ?? 0;
  if (n > 0) return 'positive';
  return n < 0 ? 'negative' : 'muted';
}

// Scales an absolute amount to the largest fitting unit; `units` is ordered largest first.
function compact(
  absolute: number,
  units: { size: number; suffix: string; wholeFrom: number }[],
): string {
  for (const unit of units) {
    if (absolute >= unit.size) {
      const decimals = absolute >= unit.wholeFrom ? 0 : 1;
      return `${grouped(roundTo(absolute / unit.size, decimals), 0, decimals)} ${unit.suffix}`;
    }
  }
  return grouped(Math.round(absolute), 0, 0);
}

function signedCompact(value: Numeric, signed: boolean, body: (abs: number) => string): string {
  const n = readNumber(value);
  if (n === null) return kDash;
  return signOf(n, signed) + body(Math.abs(n));
}

export function formatCompactRupees(amount: Numeric, signed = false): string {
  return signedCompact(amount, signed, (abs) =>
    '₹' +
    compact(abs, [
      { size: kCrore, suffix: 'Cr', wholeFrom: 1000 * kCrore },
      { size: kLakh, suffix: 'L', wholeFrom: Infinity },
    ]),
  );
}

export function formatCompactCount(count: Numeric, signed = false): string {
  return signedCompact(count, signed, (abs) =>
    compact(abs, [
      { size: kLakh, suffix: 'L', wholeFrom: kCrore },
      { size: 1000, suffix: 'K', wholeFrom: Infinity },
    ]),
  );
}

export function formatFixed(value: Numeric, decimals = 2): string {
  const n = readNumber(value);
  return n === null ? kDash : n.toFixed(decimals);
}

export function formatSignedFixed(value: Numeric, decimals = 2): string {
  const n = readNumber(value);
  if (n === null) return kDash;
  const rounded = roundTo(n, decimals);
  const sign = rounded > 0 ? '+' : rounded < 0 ? kMinus : '';
  return sign + Math.abs(rounded).toFixed(decimals);
}

export function formatShare(fraction: Numeric, decimals = 0): string {
  const n = readNumber(fraction);
  return n === null ? kDash : `${(n * 100).toFixed(decimals)}%`;
}

export function formatDecimal(value: Numeric): string {
  const n = readNumber(value);
  return n === null ? kDash : grouped(n, 0, 2);
}

export function formatHours(hours: Numeric): string {
  const n = readNumber(hours);
  if (n === null) return kDash;
  if (n >= 48) {
    const total = Math.round(n);
    return `${Math.floor(total / 24)}d ${total % 24}h`;
  }
  const minutes = Math.round(n * 60);
  if (n >= 1) return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
  return `${minutes}m`;
}

const istDateTime = new Intl.DateTimeFormat('en-IN', {
  timeZone: 'UTC',
  day: '2-digit',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
  hourCycle: 'h23',
});

const istClock = new Intl.DateTimeFormat('en-IN', {
  timeZone: 'UTC',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

// India Standard Time is a fixed offset, so shifting the instant and formatting in UTC is exact.
function formatIst(instantMs: Numeric, format: Intl.DateTimeFormat): string {
  const n = readNumber(instantMs);
  return n === null ? kDash : format.format(new Date(n + kIstOffsetMs));
}

export function formatIstDateTime(instantMs: Numeric): string {
  return formatIst(instantMs, istDateTime);
}

export function formatIstClock(instantMs: Numeric): string {
  return formatIst(instantMs, istClock);
}

export function formatCountdown(targetMs: Numeric, nowMs: number = Date.now()): string {
  const target = readNumber(targetMs);
  if (target === null) return kDash;
  const n = Math.max(0, Math.round((target - nowMs) / 1000));
  const h = Math.floor(n / 3600);
  const m = Math.floor((n % 3600) / 60);
  if (h >= 24) return `${Math.floor(h / 24)}d ${h % 24}h`;
  if (h > 0) return `${h}h ${String(m).padStart(2, '0')}m`;
  if (m > 0) return `${m}m`;
  return `${n}s`;
}

export function toHourMinute(time: string | null | undefined): string {
  return time ? time.slice(0, 5) : '';
}

export function toHourMinuteSecond(time: string | null | undefined): string | null {
  return time ? `${time.slice(0, 5)}:00` : null;
}
