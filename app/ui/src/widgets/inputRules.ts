// What the number inputs show and report as the user types; kept apart from the widgets so the
// rules can be checked on their own.

export interface Typed<T> {
  shown: string;
  report?: T; // present when the value is to be reported
}

export function typeInteger(
  text: string,
  current: number,
  minimum = 1,
  maximum?: number,
): Typed<number> {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return { shown: text };
  let value = Number(trimmed);
  if (value < minimum) return { shown: text };
  let shown = text;
  if (maximum !== undefined && value > maximum) {
    value = maximum;
    shown = String(maximum);
  }
  return value === current ? { shown } : { shown, report: value };
}

export function typeDecimal(
  text: string,
  current: number | null,
  allowMinus: boolean,
): Typed<number | null> {
  const shown = text.replace(allowMinus ? /[^0-9.-]/g : /[^0-9.]/g, '');
  if (shown === '') return { shown, report: null };
  const value = Number(shown);
  return Number.isFinite(value) && value !== current ? { shown, report: value } : { shown };
}

export type Flash = 'up' | 'down' | null;

export function flashFor(previous: number | null | undefined, next: number | null | undefined): Flash {
  if (previous === null || previous === undefined || next === null || next === undefined) {
    return null;
  }
  if (next === previous) return null;
  return next > previous ? 'up' : 'down';
}
