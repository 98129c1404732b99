// Lock-style trailing stops are always kept in percent; older documents carry them in points or as
// a share of 1, so they are converted before a strategy is sent.

export interface Measure {
  unit: string;
  value: string;
}

export function toPercentMeasure(measure: Measure): Measure {
  const text = measure.value.trim();
  if (measure.unit === 'percent' || text === '') return { ...measure, unit: 'percent' };
  const number = Number(text);
  if (!Number.isFinite(number)) return { ...measure, unit: 'percent' };
  const value = number <= 1 ? String(Math.round(number * 1_000_000) / 10_000) : text;
  return { ...measure, unit: 'percent', value };
}

interface Trailing {
  style?: string;
  trailBy?: Measure;
  [field: string]: unknown;
}

interface WithTrailing {
  trailing?: Trailing | null;
  [field: string]: unknown;
}

export interface AdvancedSettings extends WithTrailing {
  legs?: WithTrailing[];
}

function lockInPercent(trailing: Trailing | null | undefined): Trailing | null | undefined {
  if (!trailing || trailing.style !== 'lock' || !trailing.trailBy) return trailing;
  if (trailing.trailBy.unit === 'percent') return trailing;
  return { ...trailing, trailBy: toPercentMeasure(trailing.trailBy) };
}

export function normaliseLockTrailing<A extends AdvancedSettings>(advanced: A): A {
  const trailing = lockInPercent(advanced.trailing);
  const legs = advanced.legs?.map((leg) => {
    const legTrailing = lockInPercent(leg.trailing);
    return legTrailing === leg.trailing ? leg : { ...leg, trailing: legTrailing };
  });
  const legsChanged = legs?.some((leg, i) => leg !== advanced.legs![i]) ?? false;
  if (trailing === advanced.trailing && !legsChanged) return advanced;
  return { ...advanced, trailing, legs: legsChanged ? legs : advanced.legs };
}
