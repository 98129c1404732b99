import { CircleCheck, CircleExclamationPoint, Info, TriangleExclamationPoint, X, type LucideIcon } from 'lucide-react';
import { useSyncExternalStore } from 'react';
import { toastStore, type ToastLevel } from '../data/toasts';

const kLook: Record<ToastLevel, { icon: LucideIcon; tone: string }> = {
  info: { icon: Info, tone: 'accent' },
  success: { icon: CircleCheck, tone: 'positive' },
  warning: { icon: TriangleExclamationPoint, tone: 'paper' },
  error: { icon: CircleExclamationPoint, tone: 'negative' },
};

export function Toasts() {
  const toasts = useSyncExternalStore(toastStore.subscribe, toastStore.current);
  return (
    <div className="toasts">
      {toasts.map(({ id, level, message }) => {
        const { icon: Icon, tone } = kLook[level];
        return (
          <div
            key={id}
            className={`toast tone-${tone}`}
            role={level === 'error' ? 'alert' : 'status'}
            aria-live={level === 'error' ? 'assertive' : 'polite'}
          >
            <Icon className="toast-icon" aria-hidden="true" />
            <div className="toast-message">{message}</div>
            <button type="button" className="toast-close" aria-label="Dismiss" title="Dismiss" onClick={() => toastStore.dismiss(id)}>
              <X aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
