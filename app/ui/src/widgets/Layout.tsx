import type { LucideIcon } from 'lucide-react';
import { Check, Circle } from 'lucide-react';
import type { ReactNode } from 'react';
import type { Tone } from '../data/format';

export function PageHeader({
  title,
  description,
  actions,
  icon: Icon,
}: {
  title: string;
  description?: ReactNode;
  actions?: ReactNode;
  icon?: LucideIcon;
}) {
  return (
    <header className="page-header">
      {Icon && <Icon className="page-header-icon" aria-hidden="true" />}
      <div className="page-header-text">
        <h1>{title}</h1>
        {description && <p>{description}</p>}
      </div>
      {actions && <div className="page-header-actions">{actions}</div>}
    </header>
  );
}

export function Panel({
  title,
  description,
  action,
  icon: Icon,
  children,
}: {
  title: string;
  description?: ReactNode;
  action?: ReactNode;
  icon?: LucideIcon;
  children: ReactNode;
}) {
  return (
    <section className="panel">
      <header className="panel-header">
        {Icon && <Icon className="panel-icon" aria-hidden="true" />}
        <div className="panel-header-text">
          <h2>{title}</h2>
          {description && <p>{description}</p>}
        </div>
        {action}
      </header>
      <div className="panel-body">{children}</div>
    </section>
  );
}

export interface StatCard {
  label: string;
  value: ReactNode;
  tone?: Tone;
  hint?: ReactNode;
}

export function StatCards({ cards }: { cards: StatCard[] }) {
  const minWidth = cards.length > 4 ? '8.5rem' : '10rem';
  return (
    <div
      className="stat-cards"
      style={{ gridTemplateColumns: `repeat(auto-fit, minmax(${minWidth}, 1fr))` }}
    >
      {cards.map((card) => (
        <div className="stat-card" key={card.label}>
          <div className="stat-label">{card.label}</div>
          <div className={`stat-value tone-${card.tone ?? 'neutral'}`}>{card.value}</div>
          {card.hint && <div className="stat-hint">{card.hint}</div>}
        </div>
      ))}
    </div>
  );
}

export function EmptyState({ icon: Icon, title, text }: { icon?: LucideIcon; title: string; text?: ReactNode }) {
  return (
    <div className="empty-state">
      {Icon && <Icon aria-hidden="true" />}
      <div className="empty-title">{title}</div>
      {text && <div className="empty-text">{text}</div>}
    </div>
  );
}

export function StepItem({ number, title, children }: { number: number; title: string; children?: ReactNode }) {
  return (
    <li className="step">
      <span className="step-number">{number}</span>
      <div>
        <div className="step-title">{title}</div>
        {children}
      </div>
    </li>
  );
}

export function CheckMark({ ok }: { ok: boolean }) {
  return ok ? (
    <Check className="check tone-positive" aria-label="done" />
  ) : (
    <Circle className="check tone-muted" aria-label="not done" />
  );
}
