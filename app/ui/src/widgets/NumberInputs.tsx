import { useState, type KeyboardEvent } from 'react';
import { typeDecimal, typeInteger, type Typed } from './inputRules';

interface Common {
  id?: string;
  disabled?: boolean;
  'aria-label'?: string;
}

// Shows the typed text while the field has it; leaving the field or Enter shows the value again.
function useDraft<T>(shownValue: string, onChange: (value: T) => void) {
  const [draft, setDraft] = useState<string | null>(null);
  return {
    value: draft ?? shownValue,
    type(typed: Typed<T>) {
      setDraft(typed.shown);
      if ('report' in typed) onChange(typed.report as T);
    },
    reset: () => setDraft(null),
    onKeyDown: (e: KeyboardEvent<HTMLInputElement>) => {
      if (e.key === 'Enter') setDraft(null);
    },
  };
}

export function IntegerInput({
  value,
  onChange,
  min = 1,
  max,
  ...rest
}: Common & { value: number; onChange: (value: number) => void; min?: number; max?: number }) {
  const draft = useDraft(String(value), onChange);
  return (
    <input
      className="input"
      inputMode="numeric"
      {...rest}
      value={draft.value}
      onChange={(e) => draft.type(typeInteger(e.target.value, value, min, max))}
      onBlur={draft.reset}
      onKeyDown={draft.onKeyDown}
    />
  );
}

export function DecimalInput({
  value,
  onChange,
  allowMinus = false,
  ...rest
}: Common & { value: number | null; onChange: (value: number | null) => void; allowMinus?: boolean }) {
  const draft = useDraft(value === null ? '' : String(value), onChange);
  return (
    <input
      className="input"
      inputMode="decimal"
      {...rest}
      value={draft.value}
      onChange={(e) => draft.type(typeDecimal(e.target.value, value, allowMinus))}
      onBlur={draft.reset}
      onKeyDown={draft.onKeyDown}
    />
  );
}
