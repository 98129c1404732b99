import { useEffect, useRef, useState, type ReactNode } from 'react';
import { flashFor, type Flash } from './inputRules';

// Flashes up or down when the value changes between two present values.
export function FlashValue({ value, children }: { value: number | null | undefined; children: ReactNode }) {
  const previous = useRef(value);
  const [flash, setFlash] = useState<{ kind: Flash; count: number }>({ kind: null, count: 0 });
  useEffect(() => {
    const kind = flashFor(previous.current, value);
    previous.current = value;
    if (kind) setFlash((f) => ({ kind, count: f.count + 1 }));
  }, [value]);
  // The key restarts the animation on every change.
  return (
    <span key={flash.count} className={flash.kind ? `flash flash-${flash.kind}` : undefined}>
      {children}
    </span>
  );
}
